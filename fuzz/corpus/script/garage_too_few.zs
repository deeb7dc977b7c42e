#! --scene inappurchase --set TotalScore=1499
# One coin short: buy opens the not-enough-coins screen instead of the dialog and nothing is
# spent; its OK brings the garage back with the bus still for sale. The back key leaves.
frames 1
click next
click buy
expect canvas notEnoughscr true
expect canvas buycar false
click notEnoughscr/OK
expect canvas notEnoughscr false
expect canvas maincanvas true
expect prefs TotalScore 1499
expect prefs car1 0
expect active buy true
expect active play false
key Escape down
frames 2
expect scene MainMenu
