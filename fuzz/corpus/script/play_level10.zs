#! --scene MainScene --set Quest=9
# Level 10 played as a player would: on foot to the bus door, then the wheel: two stops, the gate.
until active instructionOne true 20
click instructionOne/startOk
walk-to Level10/Goals/BusDoor 20
until canvas vehicleControlsCanvas true 5
drive-to Level10/Goals/BusStop1 90
until active Level10/Kids/Kid1 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level10/Kids/Kid1 1
drive-to Level10/Goals/BusStop2 90
until active Level10/Kids/Kid2 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level10/Kids/Kid2 1
drive-to Level10/Goals/SchoolGate 90
until analytics "Level Success10" 20
expect prefs TotalScore 500
expect active winGameImage true
