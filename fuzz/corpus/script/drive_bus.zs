#! --scene MainScene --set Quest=3
# Level 4: once the card is confirmed, the bus is driven from the driving controls and the level
# carries on around it (how far and which way it goes is measured in VehicleDrivingTest).
until active instructionOne true 20
drive 1 0
click instructionOne/startOk
wait 4
drive 1 0.5
wait 1
drive -1 0
wait 2
drive 0 0
expect active carDamageBackground false
expect active youLoose false
expect active timerBackImage true
expect timescale 1
expect text timeLeft "01:53"
