#! --scene Testbed --expect-exit 1
# A check that does not hold ends the run with exit 1.
call TestbedProbe.count
expect text countText "2"
