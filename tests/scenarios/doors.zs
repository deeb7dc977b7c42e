#! --scene MainScene --set Quest=8 --set TutorialSeen=1
# Level 9: the front door opens as the child comes up to it from inside, lets it out and
# closes behind it.
until active instructionOne true 20
click instructionOne/startOk
expect flag FrontDoor inside false
walk-to house/hall 20
expect flag FrontDoor inside true
expect log "DOOOOOOOOOOR OUT"
walk-to house/doorway 10
until flag FrontDoor close true 3
expect flag FrontDoor inside false
until flag FrontDoor close false 2
