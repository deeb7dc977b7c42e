#! --scene MainScene --set Quest=2
# Level 3 played as a player would: the bag by the bedroom table, out through the front door,
# and on to the waiting bus.
until active instructionOne true 20
click instructionOne/startOk
walk-to BagSpot 20
expect active Character/Bag true
expect flag Character pick false
walk-to house/hall house/doorway WaitingBus 40
expect active WaitingBus false
until analytics "Level Success3" 20
expect prefs TotalScore 500
expect active winGameImage true
