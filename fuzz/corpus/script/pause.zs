#! --scene MainScene --set Quest=1
# Level 2 on foot as the driver: pause and resume, the information card, and the back key.
until active instructionOne true 20
click instructionOne/startOk
click pauseButton
expect active pauseImage true
expect timescale 0
expect active SprintBtn false
expect active map false
expect active timerBackImage false
wait 2
expect text timeLeft "04:10"
click pauseImage/resumeGame
expect timescale 1
expect active pauseImage false
expect active pauseButton true
expect active SprintBtn true
expect active map true
expect active timerBackImage true
click infoBtn
expect active InfoInstruction true
expect text InfoText "Drive The bus and pick up the kids"
expect timescale 0
expect active SprintBtn false
click InfoInstruction/InfoOk
expect active info false
expect active SprintBtn true
expect timescale 1
# The back key pauses in every frame it is held; letting go leaves the panel open.
key Escape down
frames 3
key Escape up
frames 1
expect active pauseImage true
expect timescale 0
click pauseImage/restart
frames 2
expect active pauseImage false
expect timescale 1
until active instructionOne true 20
press Escape
click pauseImage/Home
until scene MainMenu 2
expect prefs Quest 1
expect prefs SavedQuest 0
