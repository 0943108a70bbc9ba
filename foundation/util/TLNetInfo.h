#pragma once
// Local IPv4 addresses, the hardware address and the machine-identity functions the trade
// library sends with its login. On this platform only the hardware address yields a value; the
// serial-number functions answer nothing. Thread safety: any thread.

#include "util/mfcport/CString.h"
#include "util/CTLMapStringToString.h"

#include <vector>

namespace pendrel {

struct tagLocalAddr {
  char address[16];  // dotted decimal, zero-filled
  char netmask[16];
};

struct tagAdapterParam {
  unsigned char mac[6] = {};
  unsigned int number = 0;  // the caller's count
  CTLMapStringToString values{16};  // not filled on this platform
  std::vector<CString> texts;       // not filled on this platform
};

struct tabNetStatus {
  unsigned char mac[6];
  unsigned int number;
};

// Fills up to max entries with the IPv4 address and netmask of the non-loopback interfaces, in
// interface-index order; with onlyRunning an interface whose running flag is clear is left out,
// and one without a netmask always. The number filled; 0 when max <= 0 or nothing can be read.
int TL_GetLocalAddrInfo(tagLocalAddr* list, int max, bool onlyRunning);

// The 6-byte hardware address of the first non-loopback link-level interface into address;
// 0, or -1 when there is none (address untouched).
int GetMacInfo(int& unused, char* address, int size);
// GetMacInfo into the record's address; its number = count; GetMacInfo's result.
int TL_GetAdapterInfo(int& count, tagAdapterParam* adapter);
int TL_GetNetStatus(int& count, tabNetStatus* status);

// text = the hardware address as six "%02X" groups joined by '-' ("00-00-00-00-00-00" when it
// cannot be read); true when it is not all zeros.
bool TL_GetMACAddressNetBios(CString& text);
// TL_GetMACAddressNetBios(text); 0.
int TL_GetMacAddrString(CString& text, unsigned int options);
// Writes nothing; 0.
int TL_GetMacAddrBuffer(unsigned char* buffer, int size, unsigned int options);

// Identity values with no source on this platform: texts stay unchanged, results are 0 or null.
int TL_GetHardDiskSerial(CString& text);
int TL_GetBIOSSerialNumber(CString& text);
void TL_GetCPUSerial(CString& text);
unsigned char* TL_GetMachineCode(int& length);
unsigned int TL_GetLastHardDiskVolumeID();
int TL_GetDiskDriveCount();
const char* TL_GetDiskDriveSerialNumber(int drive);
const char* TL_GetDiskDriveModelNumber(int drive);
const char* TL_GetDiskDriveRevisionNumber(int drive);

}  // namespace pendrel
