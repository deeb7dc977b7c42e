# The whole loop as a player's first run: the gate, the menu, the level map, then every level won
# and gone on from, until the last one's win leads home to the menu.
frames 1
expect active PrivacyPolicy true
click AcceptPolicy
until active MainCanvas true 20
click PlayLevel
frames 2
expect scene CrazylevelScene
click level1
until scene MainScene 5
frames 1
click Tutorialtxt1/btnOK
until active Tutorialtxt2 true 2
wait 1
click Tutorialtxt2/btnOK
until active Tutorialtxt3 true 2
wait 1
click Tutorialtxt3/btnOK
until active Tutorialtxt4 true 2
wait 1
click Tutorialtxt4/btnOK
until active Tutorialtxt5 true 2
wait 1
click Tutorialtxt5/tutorialEnd
# level 1
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success1" 10
until active winGameImage true 10
expect prefs TotalScore 500
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 1
# level 2
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success2" 10
until active winGameImage true 10
expect prefs TotalScore 1000
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 2
# level 3
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success3" 10
until active winGameImage true 10
expect prefs TotalScore 1500
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 3
# level 4
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success4" 10
until active winGameImage true 10
expect prefs TotalScore 2000
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 4
# level 5
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success5" 10
until active winGameImage true 10
expect prefs TotalScore 2500
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 5
# level 6
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success6" 10
until active winGameImage true 10
expect prefs TotalScore 3000
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 6
# level 7
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success7" 10
until active winGameImage true 10
expect prefs TotalScore 3500
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 7
# level 8
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success8" 10
until active winGameImage true 10
expect prefs TotalScore 4000
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 8
# level 9
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success9" 10
until active winGameImage true 10
expect prefs TotalScore 4500
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 9
# level 10
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success10" 10
until active winGameImage true 10
expect prefs TotalScore 5000
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 10
# level 11
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success11" 10
until active winGameImage true 10
expect prefs TotalScore 5500
click winGameImage/nextLevel
until scene Loading 2
until scene MainScene 10
expect prefs Quest 11
# level 12
until active instructionOne true 30
click instructionOne/startOk
press B
until analytics "Level Success12" 10
until active winGameImage true 10
expect prefs TotalScore 6000
click winGameImage/nextLevel
until scene MainMenu 2
expect active PrivacyPolicy false
until active MainCanvas true 20
expect prefs SavedQuest 11
expect prefs TotalScore 6000
expect text TimeReward/score "6000"
