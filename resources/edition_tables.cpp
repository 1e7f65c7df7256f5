// Tables and texts of this edition. Compiled with code page 936 as the narrow execution
// character set, so the Chinese literals below are stored as the program reads them.
#include "engine/build_settings.h"
#include "engine/path_table.h"

namespace {

const PathRecord kStaleEntries[] = {
    // Files of earlier installations.
    "unins000.exe",
    "vtuninst.dat",
    "unins000.msg",
    "uninstall.exe",
    "uninst.exe",
    "vtinst.dll",
    "vtold.dll",
    "vthelper.dll",
    "vtcore.dll",
    "special.txt",
    "first.dat",
    "install.flag",
    "upgrade.flag",
    "vemtar.cfg",
    "vemtar_old.ini",
    "account.dat",
    "tmp/update.tmp",
    "tmp/download.tmp",
    "tmp/patch.tmp",
    "bkgnd.bmp",
    "bkgnd_old.jpg",
    "bkgnd_new.jpg",
    "vemtar.log",
    "update.log",
    "crash.log",
    "net.log",
    "install.log",
    // Folders, removed with everything in them.
    "config/",
    "data/",
    "gamelogo/",
    "linkicons/",
    "tmp/",
    "skin/",
    "log/",
};

// Files only this product leaves: a folder that holds the main program and one of these is an
// earlier installation of it, also one made by an earlier installer.
const PathRecord kEarlierInstallFiles[] = {
    "vtcore.dll",
    "vtuninst.dat",
    "vtinst.dll",
    "vemtar.cfg",
    "vemtar_old.ini",
};

const PathRecord kFirstInstallReports[] = {
    "RerararAdezoda.exe 25149916_2014/3.10240.23950/0 install",
};

const PathRecord kRepeatInstallReports[] = {
    "RerararAdezoda.exe 25149916_2014/3.10240.23950/1 install",
};

const PathRecord kUninstallDataStrings[] = {
    "25149916_2014/3.10240.23950",
    "RerararAdezoda.exe 25149916_2014/3.10240.23950 uninstall",
    "ZuvuvUduZidu.exe",
    "REVuziz.exe uninstall_icon",
    "REVuziz64.exe uninstall_icon",
};

template <size_t N>
constexpr PathTable TableOf(const PathRecord (&entries)[N]) {
    return PathTable{int32_t(N), entries};
}

}  // namespace

const PathTable StaleFileList = TableOf(kStaleEntries);
const PathTable EarlierInstallFiles = TableOf(kEarlierInstallFiles);
const PathTable FirstInstallReports = TableOf(kFirstInstallReports);
const PathTable RepeatInstallReports = TableOf(kRepeatInstallReports);
const PathTable UninstallDataStrings = TableOf(kUninstallDataStrings);

const BuildSettings kBuildSettings = {
    "vemtar_va2",                                    // productFolder
    "vemtar2010_sc2_1",                              // appTitle
    "https://www.vemtar.com/agreement.html",         // agreementUrl
    "Vemtar_zi2专版",                                // displayName
    "Vemtar_zi2专版",                                // shortcutName
    "25149916_2014/3.10240.23950/2 startinstall",    // startInstallReport
    "25149916_2014/3.10240.23950/3 cancelinstall",   // cancelInstallReport
    "25149916_2014/3.10240.23950/4 quickinstall",    // quickInstallReport
    "Uninstall.exe",                                 // uninstallerFile
    "Uninstall.exe -s",                              // quietUninstallCommand
    L"上海维姆塔网络科技有限公司",                   // publisherName
    L"https://www.vemtar.com/",                      // websiteUrl
    L"维姆塔网络",                                   // creditLine
    L"(股票代码: 830123)",                           // stockCodeLine
};
