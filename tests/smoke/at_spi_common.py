# What the AT-SPI readers of the window share: the running program found on the desktop, and the
# checks counted as they fail.
import time

import pyatspi

TITLE = 'Калькулятор RC-фильтра'
_failures = 0


def check(what, ok):
    global _failures
    if not ok:
        _failures += 1
        print('FAIL:', what)


def failures():
    return _failures


def find_app():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == 'rcfilter':
                return app
        time.sleep(0.1)
    return None
