// The calculator page: the calculator on the browser's window system, named for screen readers,
// with the design tools beside it (context menu, copying the results, the plot window), and
// started. main returns to the browser, whose events run the program from then on.
#include <exception>
#include <string>

#include "app/rcfilter/DesignTools.h"
#include "app/rcfilter/SpokenNames.h"
#include "platform/WindowSystem.h"
#include "platform/web/WebWindowSystem.h"
#include "scheme/RcFilterScheme.h"
#include "ui/Session.h"

int main() {
  // They live as long as the page.
  static rcf::platform::WebWindowSystem windows;
  static rcf::Session session(windows);
  static rcf::SessionScope visible(session);
  try {
    rcf::MainScheme() = new rcf::RcFilterScheme();
    rcf::RcFilterScheme* scheme = rcf::MainScheme();
    rcf::NameForScreenReaders(*scheme);
    new rcf::DesignTools(*scheme);
    scheme->MainWindow->Start();
  } catch (const std::exception& e) {
    rcf::platform::MessageBoxRequest box;
    box.icon = rcf::platform::MessageIcon::Error;
    box.text = e.what();
    windows.showMessageBox(box);
  }
  return 0;
}
