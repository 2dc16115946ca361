// The Windows archive as a player gets it: unpacked into an empty folder (by
// the fixture that runs before these cases), its files, the version its name
// and the .exe's version block carry, and the .exe started from that folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tessaloom/version.h"
#include "tests/support/visible_window.h"
#include "ui/win32/text.h"

namespace tessaloom::install::testing {
namespace {

namespace fs = std::filesystem;

// Turns an absolute Unix path into the form a Windows program sees under Wine, whose drive Z: is
// by default the Unix root: "/tmp/x" becomes "Z:\tmp\x". Other paths only get their slashes
// turned. The path must not be empty, as its first character is read.
fs::path windows_path(const char* unix_path) {
  std::wstring path = win32::widen(unix_path);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path.front() == L'\\' ? L"Z:" + path : path;
}

// The archive's one top-level folder, as unpacked.
const fs::path& unpacked() {
  static const fs::path folder =
      windows_path(TESSALOOM_UNPACKED_DIR) / ("tessaloom-" + std::string(kVersion) + "-win64");
  return folder;
}

// Binary mode keeps CR, LF and BOM bytes as they are on disk, which the line break checks rely on.
// A file that can't be opened reads as empty text.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowsArchive, IsNamedForTheVersion) {
  EXPECT_EQ(windows_path(TESSALOOM_WIN64_ZIP).filename().string(),
            "tessaloom-" + std::string(kVersion) + "-win64.zip");
}

// "Extract here" makes one folder named like the archive, not four files.
TEST(WindowsArchive, HoldsOneFolderNamedForTheVersion) {
  // A set, because directory_iterator gives its entries in no fixed order; comparing whole sets
  // catches a missing entry as well as an extra one.
  std::set<fs::path> top;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(windows_path(TESSALOOM_UNPACKED_DIR))) {
    EXPECT_TRUE(entry.is_directory()) << entry.path();
    top.insert(entry.path());
  }
  // Paths compare by their text, not by the folder they lead to. Both sides match because both are
  // built on windows_path(TESSALOOM_UNPACKED_DIR).
  EXPECT_EQ(top, std::set<fs::path>{unpacked()});
}

TEST(WindowsArchive, HoldsTheExeTheTwoReadMesAndTheLicenceAndNothingElse) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(unpacked())) {
    // The listing does not descend into subfolders, so a folder here must fail by itself.
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"LICENSE.txt", "README-ja.txt", "README.txt",
                                          "tessaloom_win32.exe"}));
}

// Notepad on older Windows shows LF-only files as one line and reads UTF-8
// without a BOM as the ANSI code page, which garbles the Japanese.
TEST(WindowsArchive, TextsAreForWindowsEditors) {
  const std::string version(kVersion);
  struct Case {
    const char* name;
    const char* starts_with;
    bool names_version;
  };
  for (const Case& c :
       {Case{"LICENSE.txt", "MIT License\r\n", false}, Case{"README.txt", "Tessaloom ", true},
        Case{"README-ja.txt", "\xEF\xBB\xBFTessaloom ", true}}) {
    SCOPED_TRACE(c.name);
    const std::string text = read_file(unpacked() / c.name);
    // Searching backwards from position 0 can match only at 0, so this is a "starts with" test.
    EXPECT_EQ(text.rfind(c.starts_with, 0), 0u);
    EXPECT_NE(text.find(" the Tessaloom developers"), std::string::npos);
    if (c.names_version) {
      // The space after the version keeps a longer one from passing, as 0.2 would otherwise be
      // found in 0.21.
      EXPECT_NE(text.find("Tessaloom " + version + " "), std::string::npos);
    }
    // Every line break is CRLF.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      // The check for at > 0 comes first, so that a file starting with LF does not read before the
      // text. ASSERT leaves the test at the first bare LF instead of reporting every line.
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at byte " << at;
    }
  }
}

std::wstring string_value(const std::vector<char>& block, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length)) return L"<none>";
  return static_cast<const wchar_t*>(value);
}

TEST(WindowsArchive, ExeVersionBlockCarriesTheProjectVersion) {
  const std::wstring exe = (unpacked() / L"tessaloom_win32.exe").wstring();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  // A size of 0 means the .exe has no version block to read, and the steps below need one.
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));

  // The query "\" yields the fixed, numeric part of the block. The pointer leads into the vector's
  // memory, so the block must stay alive and unchanged while it is used.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  for (auto [ms, ls] : {std::pair{fixed->dwFileVersionMS, fixed->dwFileVersionLS},
                        std::pair{fixed->dwProductVersionMS, fixed->dwProductVersionLS}}) {
    // Each 32-bit half packs two 16-bit numbers: 1.2.3 is stored as 0x00010002 and 0x00030000. The
    // fourth number, the low word of the second half, has no place in kVersion and must be 0.
    const std::string numbers = std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) +
                                "." + std::to_string(HIWORD(ls));
    EXPECT_EQ(numbers, kVersion);
    EXPECT_EQ(LOWORD(ls), 0);
  }
  const std::wstring version = win32::widen(kVersion);
  EXPECT_EQ(string_value(block, L"FileVersion"), version);
  EXPECT_EQ(string_value(block, L"ProductVersion"), version);
  EXPECT_NE(string_value(block, L"LegalCopyright").find(L"MIT"), std::wstring::npos);
}

// The manifest is generated with the project's version, as the version block is.
TEST(WindowsArchive, ExeManifestCarriesTheProjectVersion) {
  const std::wstring exe = (unpacked() / L"tessaloom_win32.exe").wstring();
  // Loading as a data file gives access to the resources without running any of the .exe's code.
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  ASSERT_NE(found, nullptr);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  // The resource has no terminating NUL to rely on, so its size is passed. The copy must be made
  // before FreeLibrary, which can unmap the bytes.
  const std::string manifest(bytes, SizeofResource(module, found));
  FreeLibrary(module);
  // A manifest version has four parts, hence the ".0" after the project's three.
  EXPECT_NE(
      manifest.find("name=\"Tessaloom.Calculator\" version=\"" + std::string(kVersion) + ".0\""),
      std::string::npos)
      << manifest;
}

TEST(WindowsArchive, ExeStartsFromTheUnpackedFolderAndShowsItsWindow) {
  // Without a separate application name, CreateProcessW takes the program from the command line,
  // so the quotes keep a path with spaces in one piece. The string is not const because the call
  // may write to it.
  std::wstring command = L"\"" + (unpacked() / L"tessaloom_win32.exe").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             unpacked().c_str(), &startup, &process));
  HWND window = nullptr;
  // A liveness guard for a slow machine, not a measurement.
  for (int tries = 0; tries < 600 && !window; ++tries) {
    // A timeout of 0 only asks whether the process has ended; if it has, no window can come and
    // waiting on is pointless. Otherwise 600 tries with 50 ms between them allow about 30 seconds.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    window = test::visible_window_of(process.dwProcessId);
    if (!window) Sleep(50);
  }
  ASSERT_NE(window, nullptr) << "no window from the unpacked .exe";
  EXPECT_EQ(win32::window_text(window), L"Tessaloom ver0.2");
  // Closes the window as a user would, so that the exit code below comes from the program's own
  // shutdown.
  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD exit_code = 1;
  // A process still running after 20 seconds is ended with code 1, so a hang fails the exit code
  // check and leaves nothing behind.
  if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  }
  GetExitCodeProcess(process.hProcess, &exit_code);
  EXPECT_EQ(exit_code, 0u);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace
}  // namespace tessaloom::install::testing
