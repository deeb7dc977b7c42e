#! --scene MainScene --set Quest=7
# Level 8 played as a player would: the driver boards, drops a kid at each of the three homes
# (the stop camera comes first there), and drives back to the depot.
until active instructionOne true 20
click instructionOne/startOk
walk-to Level8/Goals/BusDoor 20
until canvas vehicleControlsCanvas true 5
drive-to Level8/Goals/BusStop1 90
until active Level8/Kids/Kid1 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level8/Kids/Kid1 1
drive-to Level8/Goals/BusStop2 90
until active Level8/Kids/Kid2 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level8/Kids/Kid2 1
drive-to Level8/Goals/BusStop3 90
until active Level8/Kids/Kid3 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level8/Kids/Kid3 1
drive-to Level8/Goals/Depot 90
until analytics "Level Success8" 20
expect prefs TotalScore 500
expect active winGameImage true
