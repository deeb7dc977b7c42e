#! --scene MainScene --set Quest=0
# First play of level 1: the tutorial opens and "TutorialSeen" is written at once; skipping it
# from its first page hands over to cut-scene 1, which hides the tutorial's objects and leads
# to the instruction card.
frames 1
expect active TutorialPanel true
expect active Tutorialtxt1 true
expect active tutorialObjects true
expect prefs TutorialSeen 1
expect timescale 1
expect text timeLeft "05:00"
click Tutorialtxt1/tutorialEnd
expect active TutorialPanel false
until active tutorialObjects false 3
until active instructionOne true 15
expect text instructionText "Go to the Bathroom and get ready for school"
