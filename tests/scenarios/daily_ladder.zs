#! --scene MainMenu --set PrivacyPolicy=1 --clock 2027-03-01T09:00:00
# Eight days of the daily reward: day 1 at once, then one day each 24 hours; a claim before its
# time is refused, and after day 7 day 1 comes back without leaving the menu.
frames 1001
expect interactable Day1 true
expect interactable Day2 false
click Day1
expect prefs TotalScore 100
expect text DailyReward/coinText "You Got 100 Free Coins!"
expect interactable Day1 false
clock +23h
frames 1
expect interactable Day2 false
call DailyRewardManage.AvailDailyReward
expect log "Daily reward not due yet"
expect prefs TotalScore 100
clock +1h
frames 1
click Day2
expect prefs TotalScore 300
clock +24h
frames 1
click Day3
clock +24h
frames 1
click Day4
clock +24h
frames 1
click Day5
clock +24h
frames 1
click Day6
expect prefs Days 6
clock +24h
frames 1
expect interactable Day7 true
click Day7
expect prefs TotalScore 3100
expect text DailyReward/coinText "You Got 1000 Free Coins!"
expect prefs Days 0
clock +24h
frames 1
expect interactable Day1 true
click Day1
expect prefs TotalScore 3200
# A day count that no ladder has starts it again.
set Days 12
clock +24h
frames 1
expect interactable Day1 true
click Day1
expect prefs TotalScore 3300
expect prefs Days 1
