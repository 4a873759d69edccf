# Reads the calculator's accessible tree through AT-SPI, as a screen reader does, types one case
# and compares the names and values it hears with the command-line tool's results.
# Usage: at_spi_names.py PATH-TO-rcfilter-cli   (rcfilter already running, accessibility on)
import subprocess
import sys
import time

from at_spi_common import TITLE, check, failures, find_app


def controls(app):
    """The window's controls by role, in the order the window lists them."""
    found = {'text': [], 'combo box': [], 'label': []}
    def walk(node, depth):
        role = node.getRoleName()
        # The lists' own fields are parts of the lists, not controls of the window.
        if role in found and depth == 3:
            found[role].append(node)
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1)
    walk(app, 0)
    return found


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def results_heard(app):
    return [l.name for l in controls(app)['label'] if ': ' in l.name]


def wait_for(app, predicate):
    for _ in range(100):
        if predicate(results_heard(app)):
            return True
        time.sleep(0.05)
    return False


def main():
    cli = sys.argv[1]
    app = find_app()
    check('rcfilter is on the accessibility bus', app is not None)
    if app is None:
        return 1
    start = ['Заряд конденсатора до 63%: 0.001 сек', 'Заряд конденсатора до 95%: 0.003 сек',
             'Частота среза фильтра (-3dB):    159.236 Гц']
    check('start-up results heard: %s' % results_heard(app),
          wait_for(app, lambda heard: heard == start))

    # One typed case: 4.7 into the resistance box, which has the focus after start-up.
    win = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^%s$' % TITLE],
                         capture_output=True, text=True).stdout.split()
    check('the window is found', len(win) > 0)
    if win:
        subprocess.run(['xdotool', 'windowfocus', '--sync', win[0]])
        subprocess.run(['xdotool', 'key', '--window', win[0], 'ctrl+a'])
        subprocess.run(['xdotool', 'type', '--window', win[0], '--delay', '20', '4.7'])
    tau, tau3, freq = subprocess.run([cli, 'calc', '4.7', 'kohm', '1', 'uf'], capture_output=True,
                                     text=True).stdout.split('\n')[:3]
    typed = ['Заряд конденсатора до 63%%: %s сек' % tau, 'Заряд конденсатора до 95%%: %s сек' % tau3,
             'Частота среза фильтра (-3dB): %s Гц' % freq]
    check('results heard after typing: %s, wanted %s' % (results_heard(app), typed),
          wait_for(app, lambda heard: heard == typed))

    found = controls(app)
    boxes = {node.name: text_of(node) for node in found['text']}
    check('boxes heard by their captions with their texts: %s' % boxes,
          boxes == {'Емкость конденсатора': '1', 'Сопротивление резистора': '4.7'})
    lists = sorted((node.description, node.name) for node in found['combo box'])
    check('unit lists heard as their rows\' units with the chosen unit: %s' % lists,
          lists == [('Емкость конденсатора, единица', 'мкФ'),
                    ('Сопротивление резистора, единица', 'кОм')])
    print('%d failed' % failures())
    return 1 if failures() else 0


sys.exit(main())
