#! --scene MainScene --set Quest=11
# Level 12 played as a player would: board, collect both kids, ride to the tour's end, where
# the to-be-continued card shows.
until active instructionOne true 20
click instructionOne/startOk
walk-to Level12/Goals/BusDoor 20
until canvas vehicleControlsCanvas true 5
drive-to Level12/Goals/BusStop1 90
until active Level12/Kids/Kid1 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level12/Kids/Kid1 1
drive-to Level12/Goals/BusStop2 90
until active Level12/Kids/Kid2 true 2
until canvas vehicleControlsCanvas true 10
until destroyed Level12/Kids/Kid2 1
drive-to Level12/Goals/TourEnd 90
expect active tobecontinue true
until analytics "Level Success12" 20
expect prefs TotalScore 500
expect active winGameImage true
