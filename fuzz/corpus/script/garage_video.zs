#! --scene inappurchase --set SavedQuest=2
# The unlock video. Closed early it unlocks nothing and the bus stays for sale; watched to the
# end the bus is owned, and no level is skipped by it.
frames 1
click next
click prices/Unlock
expect active unlockpanel true
ads close-early
click unlockpanel/watchVideo
wait 1
expect prefs car1 0
expect active buy true
ads fill
click unlockpanel/watchVideo
wait 1
expect prefs car1 1
expect active play true
expect active buy false
expect active unlockpanel false
expect prefs SavedQuest 2
expect scene inappurchase
