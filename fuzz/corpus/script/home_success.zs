#! --scene MainScene --set Quest=4 --set SavedQuest=2 --set TotalScore=1000
# Home from the win panel of level 5 unlocks level 6 and keeps the coins paid on the win.
until active instructionOne true 5
click instructionOne/startOk
press B
until active winGameImage true 10
expect prefs TotalScore 1500
click winGameImage/HomeSuccess
expect prefs Quest 5
expect prefs SavedQuest 5
until scene MainMenu 2
