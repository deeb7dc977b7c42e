#! --scene MainMenu --set PrivacyPolicy=1 --set SavedQuest=5 --set TotalScore=700 --set car1=1
# A return visit: no gate and no reset; the loading bar runs at once and leads to the menu.
expect active PrivacyPolicy false
expect active LoadingCanvas true
frames 1001
expect active MainCanvas true
expect prefs SavedQuest 5
expect prefs TotalScore 700
expect prefs car1 1
expect text TimeReward/score "700"
