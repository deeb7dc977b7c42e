#! --scene MainMenu
# Leaving at the privacy gate quits and writes no acceptance, so the next start asks again.
frames 1
expect active PrivacyPolicy true
click PrivacyPolicy/Exit
expect traced quit
expect prefs PrivacyPolicy 0
