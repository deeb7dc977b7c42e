#! --scene MainScene --set Quest=10
# Level 11 played as a player would: down the middle of the course between the cones, through
# both gates to the finish line.
until active instructionOne true 20
click instructionOne/startOk
drive-to Gate1 Gate2 FinishLine 90
until analytics "Level Success11" 20
expect prefs TotalScore 500
expect active winGameImage true
