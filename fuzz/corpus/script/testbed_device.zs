#! --scene Testbed --clock 2026-03-01T08:00:00 --offline --ads none
# The device around the game: clock, reachability, ads mode, joystick, driving and keys.
call TestbedProbe.tellDevice
expect log "Testbed clock 2026-03-01T08:00:00"
expect log "Testbed net off"
expect log "Testbed ads none"
expect log "Testbed stick released"
clock +24h
net on
ads close-early
stick 0 1
drive 1 -0.5
call TestbedProbe.tellDevice
expect log "Testbed clock 2026-03-02T08:00:00"
expect log "Testbed net on"
expect log "Testbed ads close-early"
expect log "Testbed stick 0.000000 1.000000"
expect log "Testbed drive 1.000000 -0.500000"
wait 10
clock +90m
call TestbedProbe.tellDevice
expect log "Testbed clock 2026-03-02T09:30:10"
clock 2027-01-01T00:00:00
stick release
call TestbedProbe.tellDevice
expect log "Testbed clock 2027-01-01T00:00:00"
expect log "Testbed stick released"
press Space
until log "Testbed Space held 1 frames" 0.1
hold Space 0.2
until log "Testbed Space held 12 frames" 0.1
key Space down
frames 3
key Space up
until log "Testbed Space held 3 frames" 0.1
