#! --scene MainScene --set Quest=3
# Level 4's bus driven flat out up the road, past the school and over the hills into the fence
# at the north end of the world. Held against it with the throttle down, it gets nowhere, and
# after a few seconds it is set back on the road at the nearest road point, at rest and facing
# along the road; from there it drives on, in reverse back down the road.
until active instructionOne true 20
click instructionOne/startOk
until canvas vehicleControlsCanvas true 5
drive 1 0
# 16 s of full throttle takes it the 180 m to the fence, 45 m past the last road point.
wait 16
expect near Bus RoadPoint9 50
until log "Vehicle stuck; set back on the road at RoadPoint9" 10
drive 0 0
expect near Bus RoadPoint9 0.5
wait 1
expect near Bus RoadPoint9 1
drive -1 0
wait 4
drive 0 0
expect near Bus RoadPoint8 8
expect active carDamageBackground false
expect active youLoose false
