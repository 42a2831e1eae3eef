/*
 * Carries the NetworkSettings element of a scheduled task across the task's removal.
 * KeepNetworkCondition reads the task's XML into one shared buffer, finds the element there and
 * writes it to a file; TakeNetworkCondition later reads that file, deletes it and hands the
 * element over only if it is whole. Keeping has to come before the task is removed, and a kept
 * element can be taken once. Failures are not reported: they end as no element.
 */
#include "network_condition.h"

#include <windows.h>
#include <taskschd.h>

#include <cstring>
#include <cwchar>

#include "task_name.h"

namespace {

// In characters, the terminating null included.
constexpr std::size_t kMostXml = 32768;
constexpr wchar_t kKept[] = L"%LOCALAPPDATA%\\QUORVAL\\upgrade\\network-settings.xml";
constexpr wchar_t kAside[] = L"%LOCALAPPDATA%\\QUORVAL\\upgrade";
constexpr wchar_t kOpen[] = L"<NetworkSettings>";
constexpr wchar_t kClose[] = L"</NetworkSettings>";

// Both readers overwrite this buffer and ElementIn points into it, so an element has to be written
// out before the next read.
wchar_t xml[kMostXml];

// The task's XML as the Task Scheduler gives it.
bool XmlFromScheduler(const wchar_t* name) {
  // This fails when the thread already uses COM in another mode. COM still works then, but only a
  // successful call may be paired with CoUninitialize.
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ITaskService* service = nullptr;
  ITaskFolder* root = nullptr;
  IRegisteredTask* task = nullptr;
  BSTR text = nullptr;
  BSTR root_name = SysAllocString(L"\\");
  BSTR task_name = SysAllocString(name);
  VARIANT none;
  VariantInit(&none);
  // The chain stops at the first failure and leaves the later pointers null, which the clean-up
  // below relies on. The length test keeps room for the null that wcscpy adds.
  const bool got = SUCCEEDED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                              reinterpret_cast<void**>(&service))) &&
                   SUCCEEDED(service->Connect(none, none, none, none)) &&
                   SUCCEEDED(service->GetFolder(root_name, &root)) && SUCCEEDED(root->GetTask(task_name, &task)) &&
                   SUCCEEDED(task->get_Xml(&text)) && text != nullptr && SysStringLen(text) < kMostXml;
  if (got) std::wcscpy(xml, text);
  SysFreeString(text);
  SysFreeString(task_name);
  SysFreeString(root_name);
  if (task != nullptr) task->Release();
  if (root != nullptr) root->Release();
  if (service != nullptr) service->Release();
  if (SUCCEEDED(started)) CoUninitialize();
  return got;
}

// The task's stored file, UTF-16 behind its mark or UTF-8.
bool XmlFromStoredFile(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length + 8 + std::wcslen(name) >= MAX_PATH) return false;
  std::wcscpy(path + length, L"\\Tasks\\");
  std::wcscat(path, name);
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  static char bytes[2 * kMostXml];
  DWORD count = 0;
  const bool read = ReadFile(file, bytes, sizeof bytes - 2, &count, nullptr) != 0;
  CloseHandle(file);
  if (!read) return false;
  if (count >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    // The mark's two bytes are taken off first: 102 bytes read are 50 characters.
    const std::size_t wide = (count - 2) / 2;
    if (wide >= kMostXml) return false;
    std::memcpy(xml, bytes + 2, wide * sizeof(wchar_t));
    xml[wide] = L'\0';
    return true;
  }
  const int wide = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), xml, kMostXml - 1);
  xml[wide > 0 ? wide : 0] = L'\0';
  return wide > 0;
}

// The element in the XML read, where it has one.
bool ElementIn(const wchar_t*& start, std::size_t& length) {
  start = std::wcsstr(xml, kOpen);
  const wchar_t* close = start != nullptr ? std::wcsstr(start, kClose) : nullptr;
  if (close == nullptr) return false;
  // The closing tag is counted in: 40 characters between the tags give 17 + 40 + 18 = 75.
  length = static_cast<std::size_t>(close - start) + std::wcslen(kClose);
  return true;
}

bool Path(const wchar_t* named, wchar_t (&path)[MAX_PATH]) {
  const DWORD length = ExpandEnvironmentStringsW(named, path, MAX_PATH);
  // The returned count includes the null, so exactly MAX_PATH still fits.
  return length != 0 && length <= MAX_PATH;
}

void Keep(const wchar_t* element, std::size_t length) {
  wchar_t aside[MAX_PATH];
  wchar_t path[MAX_PATH];
  if (!Path(kAside, aside) || !Path(kKept, path)) return;
  // The result is not needed: the folder may be there already, and if it cannot be made, opening
  // the file fails.
  CreateDirectoryW(aside, nullptr);
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  // Plain UTF-16 without a mark, so that the file begins with the opening tag. A write cut short
  // lacks the closing tag and is turned down when taken.
  WriteFile(file, element, static_cast<DWORD>(length) * static_cast<DWORD>(sizeof(wchar_t)), &written, nullptr);
  FlushFileBuffers(file);
  CloseHandle(file);
}

}  // namespace

void KeepNetworkCondition() {
  wchar_t users[256];
  // The user's own task name goes first; the plain name is tried when that one gives no element.
  const wchar_t* names[] = {UsersTaskName(users, 256) ? users : nullptr, L"QUORVAL"};
  for (const wchar_t* name : names) {
    if (name == nullptr) continue;
    const wchar_t* element = nullptr;
    std::size_t length = 0;
    // The stored file is also read when the scheduler's XML came back without the element.
    if ((XmlFromScheduler(name) && ElementIn(element, length)) || (XmlFromStoredFile(name) && ElementIn(element, length))) {
      Keep(element, length);
      return;
    }
  }
}

// The buffer must hold `most` characters. No null is added, and the buffer may have been written
// to even when 0 is returned.
std::size_t TakeNetworkCondition(wchar_t* element, std::size_t most) {
  wchar_t path[MAX_PATH];
  if (!Path(kKept, path)) return 0;
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD count = 0;
  const bool read =
      ReadFile(file, element, static_cast<DWORD>(most) * static_cast<DWORD>(sizeof(wchar_t)), &count, nullptr) != 0;
  CloseHandle(file);
  // Deleted whether or not the read worked, so that a later installation does not pick up an old
  // condition. The handle is closed first because it does not share deletion.
  DeleteFileW(path);
  const std::size_t length = read ? count / sizeof(wchar_t) : 0;
  // Only a whole element is put into a task.
  const std::size_t open = std::wcslen(kOpen);
  const std::size_t close = std::wcslen(kClose);
  // The length is tested first: below 35 characters the two tags cannot both fit, and the closing
  // tag's position could fall before the buffer.
  if (length < open + close || std::wcsncmp(element, kOpen, open) != 0 ||
      std::wcsncmp(element + length - close, kClose, close) != 0) {
    return 0;
  }
  return length;
}
