#pragma once

#include <QString>

struct CommandLine;

// The folder that holds config.ini, the wallet files and the saved passwords:
// the first of --data DIR, --user-data (userDataLocation), the environment's
// FERROWICK_DATA (environmentValue, ignored when empty) and data under the
// working folder. A relative DIR is taken from the working folder. Returns a
// clean absolute path, or the empty text for --user-data when the desktop
// names no user data folder.
QString chooseDataFolder(const CommandLine& line, const QString& environmentValue, const QString& workingFolder,
    const QString& userDataLocation);

// Makes the folder and any missing parents. False, with the reason in *why,
// when that fails or what is there is not a folder this process can write to;
// the folders it made are then removed again.
bool prepareDataFolder(const QString& folder, QString* why);
