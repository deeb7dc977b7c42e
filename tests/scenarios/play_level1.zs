#! --scene MainScene --set Quest=0 --set TutorialSeen=1
# Level 1 played as a player would: from the bed to the basin, where the wash button comes up;
# washing ends the level.
until active instructionOne true 20
click instructionOne/startOk
walk-to WashBasin 20
expect destroyed WashBasin
until active washBtn true 2
click washBtn
expect active washBtn false
expect active WashWater true
until analytics "Level Success1" 20
expect prefs TotalScore 500
expect active winGameImage true
