#! --scene MainScene --set Quest=6
# Level 7: the classroom door opens for the child coming along the back row and closes behind
# it; the teacher on the other side of the wall never opens it.
until active instructionOne true 20
click instructionOne/startOk
walk-to School/doorway School/hall School/backRow 40
expect flag ClassroomDoor InsideDoorOpen false
walk-to Level7/Goals/ClassDesk 40
expect log "DOOOOOOOOOOR IN"
until flag ClassroomDoor InsideDoorClose true 4
expect flag ClassroomDoor InsideDoorOpen false
until flag ClassroomDoor InsideDoorClose false 2
until analytics "Level Success7" 20
