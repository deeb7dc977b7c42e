#! --scene MainScene --set Quest=8
# Level 9 played as a player would: out of the front door into the front yard.
until active instructionOne true 20
click instructionOne/startOk
walk-to HouseDoor FrontYard 40
expect destroyed HouseDoor
until analytics "Level Success9" 20
expect prefs TotalScore 500
expect active winGameImage true
