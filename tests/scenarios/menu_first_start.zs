#! --scene MainMenu --set Quest=4
# A first start: the privacy gate over everything, the reset written once, the top banner; accepting
# starts the loading bar, which fills in exactly 1,000 frames before the main menu shows.
frames 1
expect active PrivacyPolicy true
expect active LoadingCanvas false
expect active MainCanvas false
expect prefs SavedQuest 0
expect prefs TotalScore 0
expect prefs car1 0
expect prefs car2 0
expect prefs LevelKey 0
expect prefs Quest 4
expect traced ad
click AcceptPolicy
expect prefs PrivacyPolicy 1
expect active PrivacyPolicy false
expect active LoadingCanvas true
frames 1000
expect active MainCanvas false
frames 1
expect active MainCanvas true
expect active LoadingCanvas false
expect log "LOOOOOOOOOOOOOOOODing"
# Coins earned afterwards are not reset by the next visit.
set TotalScore 300
click PlayLevel
frames 2
expect scene CrazylevelScene
key Escape down
frames 1
key Escape up
frames 2
expect scene MainMenu
expect active PrivacyPolicy false
expect active LoadingCanvas true
expect prefs TotalScore 300
