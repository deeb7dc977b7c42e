#! --scene MainScene --set Quest=5
# Level 6 played as a player would: the driver takes the bucket and cleans the four dirty spots
# round the parked bus, going round its nose; the fourth one ends the level.
until active instructionOne true 20
click instructionOne/startOk
walk-to BucketSpot 20
until active Driver/Bucket true 3
walk-to BMud1 BMud2 busNoseLeft busNoseRight BMud3 BMud4 60
expect destroyed Bus/mud1
expect destroyed Bus/mud2
expect destroyed Bus/mud3
until analytics "Level Success6" 20
expect destroyed Bus/mud4
expect prefs TotalScore 500
expect active winGameImage true
