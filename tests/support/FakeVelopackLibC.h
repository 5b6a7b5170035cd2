#pragma once
// A stand-in update library for tests: every call answers from a script and is
// recorded. Loaded at run time like the real one; the test reaches the script
// through fake_vpkc_script / fake_vpkc_record / fake_vpkc_hold.
#include <cstddef>
#include <cstdint>

struct FFakeVpkcScript {
  int32_t ManagerFailures = 0;  // calls to make a manager that fail before one succeeds
  const char* ManagerErrors[2] = {"", ""};  // error text of the first and second failure
  const char* CurrentVersion = "";
  const char* PendingVersion = "";  // a downloaded release waiting for a restart; empty: none
  int16_t CheckResult = 1;
  const char* CheckVersion = "";  // the found release; empty: the info names none
  const char* CheckError = "";
  bool bDownloadSucceeds = true;
  int32_t Progress[16] = {};
  int32_t ProgressCount = 0;
  const char* DownloadError = "";
  bool bApplySucceeds = true;
  const char* ApplyError = "";
};

struct FFakeVpkcRecord {
  int32_t AppRunCalls = 0;
  int32_t NewManagerCalls = 0;
  char LastFeed[256] = {};
  bool bLastHadLocator = false;
  char LocatorRoot[512] = {};
  char LocatorUpdater[512] = {};
  char LocatorManifest[512] = {};
  bool bLocatorPortable = true;
  int32_t CheckCalls = 0;
  int32_t DownloadCalls = 0;
  int32_t ApplyCalls = 0;
  char ApplyVersion[64] = {};
  bool bApplySilent = true;
  bool bApplyRestart = false;
  int32_t LiveInfos = 0;     // made and not yet freed
  int32_t LiveAssets = 0;    // pending-restart records not yet freed
  int32_t LiveManagers = 0;
  int32_t BadFrees = 0;      // frees of something never made or freed twice
};

extern "C" {
using FFakeVpkcScriptFn = void (*)(const FFakeVpkcScript*);
using FFakeVpkcRecordFn = void (*)(FFakeVpkcRecord*);
using FFakeVpkcHoldFn = void (*)(bool);  // true: checks, and downloads after their progress, wait for false
}
