#! --scene MainScene --set Quest=4 --set SavedQuest=2
# Going on from a won level 5 writes its progress and comes back through the loading scene
# into level 6.
until active instructionOne true 5
click instructionOne/startOk
press B
until active winGameImage true 10
click winGameImage/nextLevel
expect prefs Quest 5
expect prefs SavedQuest 5
until scene Loading 2
until scene MainScene 10
until active instructionOne true 20
expect text instructionText "Find the cleaning bucket and clean the bus"
expect prefs TotalScore 500
