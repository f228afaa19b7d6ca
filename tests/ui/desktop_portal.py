'''The desktop portal's settings, for the reduced-motion tests

org.freedesktop.portal.Settings on /org/freedesktop/portal/desktop of the session bus: ReadAll
(namespaces matched as the portal matches them, a trailing * as a wildcard) and the
SettingChanged signal. It starts with the settings of its parameters, {"settings": {namespace:
{key: value}}} (JSON: true and false are booleans, 1.5 a double, 1 a 32-bit integer); a mock
method on org.freedesktop.DBus.Mock changes them:

  SetSetting(namespace, key, value)   stores the value and signals the change
'''
import fnmatch

import dbus

from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Settings'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.settings = {namespace: dict(keys)
                     for namespace, keys in parameters.get('settings', {}).items()}


@dbus.service.method(MAIN_IFACE, in_signature='as', out_signature='a{sa{sv}}')
def ReadAll(self, namespaces):
    def wanted(namespace):
        return not namespaces or any(fnmatch.fnmatchcase(namespace, p) for p in namespaces)
    return dbus.Dictionary({n: dbus.Dictionary(keys, signature='sv')
                            for n, keys in self.settings.items() if wanted(n)},
                           signature='sa{sv}')


@dbus.service.method(MOCK_IFACE, in_signature='ssv', out_signature='')
def SetSetting(self, namespace, key, value):
    self.settings.setdefault(namespace, {})[key] = value
    self.EmitSignal(MAIN_IFACE, 'SettingChanged', 'ssv',
                    [namespace, key, type(value)(value, variant_level=1)])
