@echo off
rem Opens the settings in Notepad; the first time, they are made from the example.
cd /d "%LOCALAPPDATA%\QUORVAL"
if not exist quorval.ini copy /y quorval.ini.example quorval.ini >nul
start "" notepad.exe quorval.ini
