#! --window --scene MainScene --set Quest=8
# F9 in the window, with screenshot1.png and screenshot2.png already in the screenshot folder:
# the screen goes to screenshot3.png. The trace has one "screenshot" line for each file
# written: the two captures, then F9's, so the first two were not written again.
frames 10
capture screenshot1.png
capture screenshot2.png
expect file screenshot1.png true
expect file screenshot2.png true
expect file screenshot3.png false
press F9
expect file screenshot3.png true
expect file screenshot4.png false
