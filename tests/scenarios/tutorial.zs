#! --scene MainScene --set Quest=0
# First play of level 1: the tutorial opens and "TutorialSeen" is written at once. A pause on
# its first page leaves the play interface away on resuming; Next turns the pages one at a
# time, and the last page hands over to cut-scene 1, which leads to the instruction card.
frames 1
expect active TutorialPanel true
expect active Tutorialtxt1 true
expect active tutorialObjects true
expect prefs TutorialSeen 1
expect timescale 1
expect text timeLeft "05:00"
press Escape
expect active pauseImage true
click pauseImage/resumeGame
expect timescale 1
expect active TutorialPanel true
expect active timerBackImage false
expect active pauseButton false
expect active SprintBtn false
click Tutorialtxt1/btnOK
until active Tutorialtxt2 true 2
wait 1
click Tutorialtxt2/btnOK
until active Tutorialtxt3 true 2
wait 1
click Tutorialtxt3/btnOK
until active Tutorialtxt4 true 2
wait 1
click Tutorialtxt4/btnOK
until active Tutorialtxt5 true 2
wait 1
click Tutorialtxt5/tutorialEnd
expect active TutorialPanel false
until active tutorialObjects false 3
expect active timerBackImage false
until active instructionOne true 15
expect text instructionText "Go to the Bathroom and get ready for school"
