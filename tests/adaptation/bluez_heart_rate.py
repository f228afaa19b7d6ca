'''bluetoothd with heart-rate sensors, for the heart-rate client's tests

The bluez5 template of python-dbusmock (adapters, devices, discovery) plus what it lacks: a
sensor offering the heart-rate service 0x180D with its measurement characteristic 0x2A37 as
GATT objects, a link that resolves its services when connected, notifications, and mock
methods on org.bluez.Mock to drive them:

  AddHeartRateSensor(adapter, address, name) -> path   (an empty name: the sensor gives none)
  SendMeasurement(path, bytes)        a notification of the measurement characteristic
  DropLink(path)                      the sensor goes out of range
  SetPowered(adapter, powered)
  RefuseConnections(path)             Connect fails from now on
'''
import dbus

from dbusmock import OBJECT_MANAGER_IFACE, mockobject
from dbusmock.templates.bluez5 import *  # noqa: F401,F403 (its D-Bus methods join the mock)
from dbusmock.templates import bluez5

BUS_NAME = bluez5.BUS_NAME
MAIN_OBJ = bluez5.MAIN_OBJ
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MOCK_IFACE = bluez5.BLUEZ_MOCK_IFACE
DEVICE_IFACE = bluez5.DEVICE_IFACE
ADAPTER_IFACE = bluez5.ADAPTER_IFACE
SERVICE_IFACE = 'org.bluez.GattService1'
CHARACTERISTIC_IFACE = 'org.bluez.GattCharacteristic1'
HEART_RATE = '0000180d-0000-1000-8000-00805f9b34fb'
MEASUREMENT = '00002a37-0000-1000-8000-00805f9b34fb'
BODY_LOCATION = '00002a38-0000-1000-8000-00805f9b34fb'


def load(mock, parameters):
    bluez5.load(mock, parameters)


def _added(path, interface, properties):
    mockobject.objects['/'].EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}', [
        dbus.ObjectPath(path), {interface: properties}])


def _connect(device):
    if getattr(device, 'refuse', False):
        raise dbus.exceptions.DBusException('Page timeout', name='org.bluez.Error.Failed')
    if device.props[DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Already Connected',
                                            name='org.bluez.Error.AlreadyConnected')
    device.UpdateProperties(DEVICE_IFACE, {
        'Connected': dbus.Boolean(True, variant_level=1),
        'ServicesResolved': dbus.Boolean(True, variant_level=1),
    })


def _disconnect(device):
    device.UpdateProperties(DEVICE_IFACE, {
        'Connected': dbus.Boolean(False, variant_level=1),
        'ServicesResolved': dbus.Boolean(False, variant_level=1),
    })


def _start_notify(characteristic):
    characteristic.UpdateProperties(CHARACTERISTIC_IFACE, {
        'Notifying': dbus.Boolean(True, variant_level=1)})


def _stop_notify(characteristic):
    characteristic.UpdateProperties(CHARACTERISTIC_IFACE, {
        'Notifying': dbus.Boolean(False, variant_level=1)})


@dbus.service.method(MOCK_IFACE, in_signature='sss', out_signature='s')
def AddHeartRateSensor(self, adapter_name, address, name):
    adapter = '/org/bluez/' + adapter_name
    path = adapter + '/dev_' + address.replace(':', '_').upper()
    properties = {
        'Address': dbus.String(address, variant_level=1),
        'AddressType': dbus.String('random', variant_level=1),
        'Alias': dbus.String(name or address.replace(':', '-'), variant_level=1),
        'Adapter': dbus.ObjectPath(adapter, variant_level=1),
        'UUIDs': dbus.Array([HEART_RATE], signature='s', variant_level=1),
        'Paired': dbus.Boolean(False, variant_level=1),
        'Connected': dbus.Boolean(False, variant_level=1),
        'ServicesResolved': dbus.Boolean(False, variant_level=1),
        'Trusted': dbus.Boolean(False, variant_level=1),
        'Blocked': dbus.Boolean(False, variant_level=1),
        'RSSI': dbus.Int16(-60, variant_level=1),
    }
    if name:
        properties['Name'] = dbus.String(name, variant_level=1)
    self.AddObject(path, DEVICE_IFACE, properties, [
        ('Connect', '', '', _connect),
        ('Disconnect', '', '', _disconnect),
    ])

    # What bluetoothd shows once the services are resolved: the heart-rate service with the
    # body sensor location before the measurement.
    service = path + '/service000c'
    self.AddObject(service, SERVICE_IFACE, {
        'UUID': dbus.String(HEART_RATE, variant_level=1),
        'Primary': dbus.Boolean(True, variant_level=1),
        'Device': dbus.ObjectPath(path, variant_level=1),
    }, [])
    for handle, uuid in (('char000d', BODY_LOCATION), ('char000f', MEASUREMENT)):
        self.AddObject(service + '/' + handle, CHARACTERISTIC_IFACE, {
            'UUID': dbus.String(uuid, variant_level=1),
            'Service': dbus.ObjectPath(service, variant_level=1),
            'Value': dbus.Array([], signature='y', variant_level=1),
            'Notifying': dbus.Boolean(False, variant_level=1),
            'Flags': dbus.Array(['notify'], signature='s', variant_level=1),
        }, [
            ('StartNotify', '', '', _start_notify),
            ('StopNotify', '', '', _stop_notify),
        ])

    _added(path, DEVICE_IFACE, properties)
    for child in (service, service + '/char000d', service + '/char000f'):
        obj = mockobject.objects[child]
        _added(child, obj.interface, obj.props[obj.interface])
    return path


@dbus.service.method(MOCK_IFACE, in_signature='say', out_signature='')
def SendMeasurement(self, path, value):
    characteristic = mockobject.objects[path + '/service000c/char000f']
    characteristic.UpdateProperties(CHARACTERISTIC_IFACE, {
        'Value': dbus.Array(value, signature='y', variant_level=1)})


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def DropLink(self, path):
    _disconnect(mockobject.objects[path])


@dbus.service.method(MOCK_IFACE, in_signature='sb', out_signature='')
def SetPowered(self, adapter_name, powered):
    mockobject.objects['/org/bluez/' + adapter_name].UpdateProperties(ADAPTER_IFACE, {
        'Powered': dbus.Boolean(powered, variant_level=1)})


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RefuseConnections(self, path):
    mockobject.objects[path].refuse = True
