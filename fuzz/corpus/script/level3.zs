#! --scene MainScene --set Quest=2
# Level 3: the wake-up dialogue.
# Confirming the instruction card starts the play time; B wins; a replay left on the card
# runs out of its opening countdown into the time-over panel.
frames 1
expect text timeLeft "03:20"
expect active timerBackImage false
expect active pauseButton false
until active instructionOne true 20
expect text instructionText "Bus is waiting for you outside pick up the bag and go to school"
expect active timerBackImage false
click instructionOne/startOk
expect analytics "Level Play3"
frames 1
expect text timeLeft "03:20"
expect active timerBackImage true
expect active pauseButton true
expect active info false
press B
until analytics "Level Success3" 10
expect active winGameImage true
expect prefs TotalScore 500
expect timescale 0
expect prefs car1 1
call GameManager.restart
until active instructionOne true 20
until active timesupBackground true 220
expect analytics "Level Failed3"
expect active SkipLevel false
expect timescale 0
expect prefs TotalScore 500
