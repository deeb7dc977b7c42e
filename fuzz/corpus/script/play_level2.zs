#! --scene MainScene --set Quest=1
# Level 2 played as a player would: the driver walks to the bus door and takes the wheel, the bus
# stops at both kids' stops (each kid shows, then gets on), and the school gate ends the level.
until active instructionOne true 20
click instructionOne/startOk
walk-to Level2/Goals/BusDoor 20
expect destroyed Level2/Goals/BusDoor
until canvas vehicleControlsCanvas true 5
expect active Driver false
drive-to Level2/Goals/BusStop1 90
until active Level2/Kids/Kid1 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level2/Kids/Kid1 1
drive-to Level2/Goals/BusStop2 90
until active Level2/Kids/Kid2 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level2/Kids/Kid2 1
drive-to Level2/Goals/SchoolGate 90
until analytics "Level Success2" 20
expect prefs TotalScore 500
expect active winGameImage true
