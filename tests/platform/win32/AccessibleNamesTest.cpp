// What a screen reader hears of the calculator on Windows, read through oleacc as readers read
// it: the boxes and lists by their captions, the results with caption, value and unit, and the
// controls without a name of their own as the system names them; the plot window's list and
// picture, and push buttons; the standard-values window's table by its name, its header holding
// the column names readers announce. Also the tooltip of a result that shows cut, read from the
// tooltip window.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/rcfilter/DesignTools.h"
#include "app/rcfilter/SpokenNames.h"
#include "app/rcfilter/StandardValues.h"
#include "platform/Cp1251.h"
#include "platform/win32/Wide.h"
#include "runtime/Link.h"
#include "scheme/RcFilterScheme.h"
#include "tests/conformance/Backend.h"

namespace rcf {
namespace {

using test::TheBackend;

// IAccessible's identifier, written out: MinGW's oleacc import library has no usable one.
constexpr IID AccessibleIid = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The name oleacc gives a window's client object; "(none)" when it gives none.
std::string NameHeard(HWND hwnd) {
  IAccessible* object = nullptr;
  const HRESULT found = AccessibleObjectFromWindow(
      hwnd, static_cast<DWORD>(OBJID_CLIENT), AccessibleIid, reinterpret_cast<void**>(&object));
  if (FAILED(found) || object == nullptr) return "(no object)";
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string heard = "(none)";
  if (object->get_accName(self, &name) == S_OK && name != nullptr) {
    heard = platform::win32::WideToUtf8(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
  }
  object->Release();
  return heard;
}

// The window's own controls in creation order, each with its class and the name heard.
std::vector<std::string> Heard(const std::string& title) {
  std::vector<std::string> out;
  const HWND top = FindWindowW(nullptr, platform::win32::Cp1251ToWide(title).c_str());
  if (top == nullptr) return out;
  for (HWND child = GetWindow(top, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[64] = {};
    GetClassNameW(child, cls, 64);
    const std::wstring c(cls);
    if (c == L"msctls_statusbar32") continue;
    out.push_back((c == L"Edit"       ? "edit "
                   : c == L"ComboBox" ? "list "
                   : c == L"Button"   ? "button "
                   : c == L"Static"   ? "text "
                                      : "other ") +
                  NameHeard(child));
  }
  return out;
}

// The tooltip text the window's tooltip windows hold for `control`; empty when none.
std::string ToolTipOf(HWND top, HWND control) {
  std::string found;
  for (HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip != nullptr;
       tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
    if (GetWindow(tip, GW_OWNER) != top) continue;
    const auto count = static_cast<UINT>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (UINT i = 0; i < count; ++i) {
      wchar_t text[1024] = {};
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.lpszText = text;
      if (SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool)) == 0) continue;
      if (tool.uId != reinterpret_cast<UINT_PTR>(control)) continue;
      tool.lpszText = text;
      SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
      found = platform::win32::WideToUtf8(text);
    }
  }
  return found;
}

HWND ChildAt(HWND top, const platform::Rect& r) {
  for (HWND child = GetWindow(top, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT box;
    GetWindowRect(child, &box);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&box), 2);
    if (box.left == r.left && box.top == r.top) return child;
  }
  return nullptr;
}

class AccessibleNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reader is a COM client.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ResetDispatch();
    ForgetScreenDpiForTests();
    scheme = std::make_unique<RcFilterScheme>();
    NameForScreenReaders(*scheme);
  }
  void TearDown() override {
    scheme.reset();
    ResetDispatch();
  }
  std::unique_ptr<RcFilterScheme> scheme;
};

TEST_F(AccessibleNamesTest, ReadersHearCaptionsForBoxesAndListsAndWholeResultsWithTheirUnits) {
  platform::UserInput& user = *TheBackend().user;
  scheme->MainWindow->Start();
  user.wait(30);
  for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user.wait(10);
  auto& r = scheme->EditR->edit();
  r.setSelection(0, static_cast<int>(r.text().size()));
  user.typeText(r, "4.7");
  user.settle();
  const std::string title = scheme->MainWindow->Caption;
  // Creation order: the boxes, the lists, then the labels, the results last.
  const std::vector<std::string> expected = {
      "edit Емкость конденсатора",
      "edit Сопротивление резистора",
      "list Емкость конденсатора, единица",
      "list Сопротивление резистора, единица",
      "text сек",
      "text Частота среза фильтра (-3dB)",
      "text сек",
      "text Гц",
      "text Заряд конденсатора до 95%",
      "text Заряд конденсатора до 63%",
      "text Емкость конденсатора",
      "text Сопротивление резистора",
      "text Заряд конденсатора до 63%: " + ToUtf8(scheme->ResultTau->Text()) + " сек",
      "text Заряд конденсатора до 95%: " + ToUtf8(scheme->Result95->Text()) + " сек",
      "text Частота среза фильтра (-3dB): " + ToUtf8(scheme->ResultFreq->Text()) + " Гц",
  };
  EXPECT_EQ(scheme->ResultTau->Text(), "0.0047");
  EXPECT_EQ(Heard(title), expected);
}

// The status bar is heard by its text without the tab that centres it; the text field inside each
// unit list, which a reader meets first, by the list's name.
TEST_F(AccessibleNamesTest, TheStatusBarAndTheListsFieldsAreHeardByName) {
  platform::UserInput& user = *TheBackend().user;
  scheme->MainWindow->Start();
  user.wait(30);
  for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user.wait(10);
  const HWND top =
      FindWindowW(nullptr, platform::win32::Cp1251ToWide(scheme->MainWindow->Caption).c_str());
  ASSERT_NE(top, nullptr);
  const HWND status = FindWindowExW(top, nullptr, L"msctls_statusbar32", nullptr);
  ASSERT_NE(status, nullptr);
  std::string shown = scheme->MainWindow->window().statusText();
  ASSERT_EQ(shown.substr(0, 1), "\t");  // centred
  shown.erase(0, shown.find_first_not_of('\t'));
  EXPECT_EQ(NameHeard(status), ToUtf8(shown));
  for (const ComboBox* list : {scheme->UnitR.get(), scheme->UnitC.get()}) {
    const HWND box = ChildAt(top, list->Control->geometry());
    ASSERT_NE(box, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    ASSERT_NE(info.hwndItem, nullptr);
    EXPECT_EQ(NameHeard(info.hwndItem), ToUtf8(list->Control->accessibleName()));
  }
}

// 1e-100 Ом with 1 пФ: the times show cut, their whole texts in the tooltips; the frequency shows
// whole and has none.
TEST_F(AccessibleNamesTest, ACutResultHasItsWholeTextAsTooltip) {
  platform::UserInput& user = *TheBackend().user;
  scheme->MainWindow->Start();
  user.wait(30);
  for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user.wait(10);
  auto& r = scheme->EditR->edit();
  r.setSelection(0, static_cast<int>(r.text().size()));
  user.typeText(r, "1e-100");
  user.chooseItem(scheme->UnitR->list(), 0);
  user.chooseItem(scheme->UnitC->list(), 2);
  user.settle();
  const HWND top =
      FindWindowW(nullptr, platform::win32::Cp1251ToWide(scheme->MainWindow->Caption).c_str());
  ASSERT_NE(top, nullptr);
  for (const Label* result :
       {scheme->ResultTau.get(), scheme->Result95.get(), scheme->ResultFreq.get()}) {
    SCOPED_TRACE(result->Text());
    const HWND control = ChildAt(top, result->Control->geometry());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ToolTipOf(top, control), result->Cut() ? ToUtf8(result->Text()) : "");
  }
  EXPECT_TRUE(scheme->ResultTau->Cut());
  // Back to a short result: the tip goes.
  user.chooseItem(scheme->UnitR->list(), 1);
  r.setSelection(0, static_cast<int>(r.text().size()));
  user.typeText(r, "1");
  user.settle();
  EXPECT_FALSE(scheme->ResultTau->Cut());
  EXPECT_EQ(ToolTipOf(top, ChildAt(top, scheme->ResultTau->Control->geometry())), "");
}

// The plot window (F2) and a window with two push buttons, one named for readers, one heard by
// its text.
TEST_F(AccessibleNamesTest, ReadersHearThePlotWindowAndButtonsByTheirNames) {
  platform::UserInput& user = *TheBackend().user;
  DesignTools tools(*scheme);
  scheme->MainWindow->Start();
  user.wait(30);
  for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user.wait(10);
  user.pressKey(scheme->EditR->edit(), platform::Key::F2);
  ASSERT_NE(tools.plot(), nullptr);
  // The options after their captions, the readout line by what it says, the plot last.
  EXPECT_EQ(
      Heard(tools.plot()->window().title()),
      (std::vector<std::string>{
          "list Вид графика", "button Сохранить график", "text Допуск R, %:",
          "edit Допуск резистора, %", "text Допуск C, %:", "edit Допуск конденсатора, %",
          "text Источник:", "edit Сопротивление источника", "list Единица сопротивления источника",
          "text Нагрузка:", "edit Сопротивление нагрузки", "list Единица сопротивления нагрузки",
          "text f = 159.2 Гц: усиление -3.01 дБ, фаза -45.01°", "other График"}));

  platform::WindowSystem& ws = *TheBackend().system;
  auto window = ws.createWindow(nullptr);
  window->setTitle("Кнопки"_cp);
  auto save = ws.createButton(*window);
  auto close = ws.createButton(*window);
  ASSERT_NE(save, nullptr);
  save->setText("Сохранить…"_cp);
  save->setAccessibleName("Сохранить график"_cp);
  close->setText("Закрыть"_cp);
  window->setVisible(true);
  user.settle();
  EXPECT_EQ(Heard(std::string("Кнопки"_cp)),
            (std::vector<std::string>{"button Сохранить график", "button Закрыть"}));
}

// The standard-values window (F3): its table is a list view heard by its name, whose header
// control holds the column names, as a reader finds them.
TEST_F(AccessibleNamesTest, ReadersHearTheStandardValuesTableAndItsColumnNames) {
  platform::UserInput& user = *TheBackend().user;
  DesignTools tools(*scheme);
  scheme->MainWindow->Start();
  user.wait(30);
  for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user.wait(10);
  user.pressKey(scheme->EditR->edit(), platform::Key::F3);
  ASSERT_NE(tools.standardValues(), nullptr);
  const std::string title = tools.standardValues()->window().title();
  const std::vector<std::string> heard = Heard(title);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "other Номиналы"), 1) << heard.size();
  const HWND top = FindWindowW(nullptr, platform::win32::Cp1251ToWide(title).c_str());
  const HWND list = FindWindowExW(top, nullptr, WC_LISTVIEWW, nullptr);
  ASSERT_NE(list, nullptr);
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  std::vector<std::string> names;
  const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[64] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    names.push_back(platform::win32::WideToUtf8(text));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Вариант", "R", "C", "f в окне", "f, 4 знака",
                                             "Отклонение", "В диапазоне"}));
}

}  // namespace
}  // namespace rcf
