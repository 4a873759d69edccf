# Reads the standard-values window (F3) through AT-SPI as a screen reader does: its rows are a
# table with column headers; Enter on the selected first pair puts it into the calculator, whose
# results then are the command-line tool's for that pair.
# Usage: at_spi_table.py PATH-TO-rcfilter-cli   (rcfilter already running, accessibility on)
import subprocess
import sys
import time

from at_spi_common import TITLE, check, failures, find_app

HEADERS = ['Вариант', 'R', 'C', 'f в окне', 'f, 4 знака', 'Отклонение', 'В диапазоне']


def nodes(node, role):
    found = [node] if node.getRoleName() == role else []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found += nodes(child, role)
    return found


def find_table(app):
    for _ in range(100):
        tables = [t for t in nodes(app, 'table') if t.name == 'Номиналы']
        if tables:
            return tables[0]
        time.sleep(0.1)
    return None


def results_heard(app):
    # The results speak their caption and value; the captions alone are labels too.
    return [l.name for l in nodes(app, 'label') if ': ' in l.name and
            (l.name.startswith('Заряд конденсатора') or l.name.startswith('Частота среза фильтра'))]


def main():
    cli = sys.argv[1]
    app = find_app()
    check('rcfilter is on the accessibility bus', app is not None)
    if app is None:
        return 1
    win = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^%s$' % TITLE],
                         capture_output=True, text=True).stdout.split()
    check('the calculator window is found', len(win) > 0)
    if not win:
        return 1
    subprocess.run(['xdotool', 'windowfocus', '--sync', win[0]])
    subprocess.run(['xdotool', 'key', '--window', win[0], 'F3'])
    table = find_table(app)
    check('F3 shows a table named "Номиналы"', table is not None)
    if table is None:
        return 1
    grid = table.queryTable()
    headers = [grid.getColumnHeader(c).name for c in range(grid.nColumns)]
    check('its column headers: %s' % headers, headers == HEADERS)
    rows = [[grid.getAccessibleAt(r, c).name for c in range(grid.nColumns)]
            for r in range(grid.nRows)]
    labels = [row[0] for row in rows]
    check('its rows: %s' % labels, labels[:3] == ['точно', 'E24 ниже', 'E24 выше'] and
          labels[3:] == ['пара %d' % n for n in range(1, len(labels) - 2)])
    first = labels.index('пара 1') if 'пара 1' in labels else -1
    selected = [r for r in range(grid.nRows) if grid.isRowSelected(r)]
    check('the first pair is the selected row (%s)' % selected, selected == [first])
    if first < 0:
        return 1
    r_value, r_unit = rows[first][1].split(' ')
    c_value, c_unit = rows[first][2].split(' ')

    # Enter in the table, which takes the focus as a screen reader's user gives it.
    table.queryComponent().grabFocus()
    time.sleep(0.3)
    subprocess.run(['xdotool', 'key', 'Return'])
    tau, tau3, freq = subprocess.run([cli, 'calc', r_value, r_unit, c_value, c_unit],
                                     capture_output=True, text=True).stdout.split('\n')[:3]
    wanted = ['Заряд конденсатора до 63%%: %s сек' % tau, 'Заряд конденсатора до 95%%: %s сек' % tau3,
              'Частота среза фильтра (-3dB): %s Гц' % freq]
    heard = []
    for _ in range(100):
        heard = results_heard(app)
        if heard == wanted:
            break
        time.sleep(0.05)
    check('after Enter on %s, %s the calculator says %s, wanted %s' %
          (rows[first][1], rows[first][2], heard, wanted), heard == wanted)
    print('%d failed' % failures())
    return 1 if failures() else 0


sys.exit(main())
