@echo off
rem One update now, from the settings folder, in a window that stays open
rem until a key is pressed, so that its report can be read.
cd /d "%LOCALAPPDATA%\QUORVAL"
"%~dp0quorval.exe"
echo.
pause
