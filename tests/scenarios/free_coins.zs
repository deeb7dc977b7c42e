#! --scene MainMenu --set PrivacyPolicy=1 --set SavedQuest=0 --set TotalScore=40 --clock 2027-03-01T09:00:00
# The free coins count on while the player is away from the menu and pay once they are due.
frames 1001
expect interactable TimeReward/claimButtom false
expect text TimeReward/claimButtom/label "9 : 44"
call TimeReward.ClaimReward
expect log "Free coins not due yet"
expect prefs TotalScore 40
click PlayLevel
frames 2
expect scene CrazylevelScene
clock +10m
press Escape
frames 1002
expect scene MainMenu
expect interactable TimeReward/claimButtom true
expect text TimeReward/claimButtom/label "Claim 50 coins: ➠"
click TimeReward/claimButtom
expect prefs TotalScore 90
expect text TimeReward/coinText "You Got 50 Free Coins!"
expect text TimeReward/score "90"
expect interactable TimeReward/claimButtom false
