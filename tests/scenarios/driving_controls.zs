#! --scene MainScene --set Quest=3
# The driving controls panel of level 4, chosen by tapping its buttons: each way of steering
# (tilt, the wheel, the buttons) shows its own controls and is written to the log as the
# driving package takes it; the gear buttons' mode shows the gear controls, which then change
# the gear, and the automatic mode hides them again.
until active instructionOne true 20
click instructionOne/startOk
until canvas vehicleControlsCanvas true 5
expect log "Vehicle input: touch buttons"
expect active controltypepanel false
expect active Gear false
expect text gearText "Gear 1 (auto)"

click Settingbtn
expect active controltypepanel true
click controltypepanel/UseTiltMode
expect log "Vehicle input: tilt"
expect active controltypepanel false
frames 1
expect active steerLeft false
expect active steeringWheel false

click Settingbtn
click controltypepanel/UseSteeringMode
expect log "Vehicle input: steering wheel"
frames 1
expect active steeringWheel true
expect active steerLeft false

click Settingbtn
click controltypepanel/UseSemiAutoGear
expect log "Vehicle gears: semi-automatic"
expect active Gear true
expect active controltypepanel true
click controltypepanel/UseTouchMode
expect active controltypepanel false
frames 1
expect active steerLeft true
expect active steeringWheel false
click Gear/gearUp
expect log "Vehicle gear: 2"
frames 1
expect text gearText "Gear 2"

click Settingbtn
click controltypepanel/UseAutoGear
expect log "Vehicle gears: automatic"
expect active Gear false
click controltypepanel/close
expect active controltypepanel false
# The gearbox shifts itself again: a bus at rest goes back to first.
until text gearText "Gear 1 (auto)" 1
