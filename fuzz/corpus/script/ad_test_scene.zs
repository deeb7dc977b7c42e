#! --scene "TestAdsScene 1"
# Every button of the ad test scene calls its facade operation, noted in the log; the rewarded
# video completes (no skip waits, so none is paid); the debug switch shows the writer's line;
# reload comes back to this scene and Menu leaves it.
frames 1
click AdmobInt
expect log "Ad test: AdmobInt"
click FbIntAd
expect log "Ad test: FbIntAd"
click ChartBoostIntAd
expect log "Ad test: ChartBoostIntAd"
click ApplovinAd
expect log "Ad test: ApplovinAd"
click VideoNetworkIntAd
expect log "Ad test: VideoNetworkIntAd"
expect text status "Called VideoNetworkIntAd"
click AdmobBannershow
expect log "Ad test: AdmobBannershow"
click AdmobBannerHide
expect log "Ad test: AdmobBannerHide"
expect text debugLine "Debug writer is off"
click debugSwitch
click ShowRewardedVideo
expect log "Ad test: ShowRewardedVideo"
until log "completedvideo" 2
frames 1
expect text debugLine "Debug: Closed rewarded from:  -> Completed True"
expect prefs WatchYes 1
expect prefs SavedQuest 0
click restart
expect log "Ad test: restart"
frames 2
expect scene "TestAdsScene 1"
expect text status "Tap a button to call the ad facade"
click menu
frames 2
expect scene MainMenu
