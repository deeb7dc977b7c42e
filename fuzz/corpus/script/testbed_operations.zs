#! --scene Testbed --set TestbedCount=2
# Operations, taps and the checks on what they leave behind.
frames 2
expect scene Testbed
expect prefs TestbedCount 2
expect text countText "2"
call TestbedProbe.count
click countButton
expect prefs TestbedCount 4
expect text countText "4"
expect log "Testbed count 4"
call TestbedProbe.setCount 10
expect text "countText" "10"
call TestbedProbe.ping
until analytics "Testbed Ping" 1
expect active countButton true
expect active hiddenButton false
set TestbedCount -3
expect prefs TestbedCount -3
call TestbedProbe.pause
expect timescale 0
wait 0.5
expect scene Testbed
