#! --scene MainScene --set Quest=11 --set SavedQuest=11
# After the last level, next level leads to the main menu and writes no progress; the finale
# never offers an interstitial.
until active instructionOne true 20
click instructionOne/startOk
press B
until analytics "Level Success12" 10
click winGameImage/nextLevel
expect prefs Quest 11
expect prefs SavedQuest 11
until scene MainMenu 2
