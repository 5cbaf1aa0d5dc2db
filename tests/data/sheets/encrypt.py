# Saves a workbook through LibreOffice with the password "kavo":
#   python3 encrypt.py SOURCE TARGET.xlsx   (OOXML, Standard encryption)
#   python3 encrypt.py SOURCE TARGET.xls    (Excel 97, RC4)
# Needs python3-uno; runs its own headless LibreOffice with a private profile.
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import NamedValue, PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


source, target = (os.path.abspath(a) for a in sys.argv[1:3])
office = subprocess.Popen(['soffice', '--headless', '--norestore', '-env:UserInstallation=file:///tmp/lo-encrypt',
                           '--accept=socket,host=127.0.0.1,port=2202;urp;'])
try:
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
    for _ in range(60):
        try:
            context = resolver.resolve('uno:socket,host=127.0.0.1,port=2202;urp;StarOffice.ComponentContext')
            break
        except Exception:
            time.sleep(0.5)
    desktop = context.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', context)
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), '_blank', 0, (prop('Hidden', True),))
    if target.endswith('.xlsx'):
        # The OOXML filter takes the key material, not the plain password.
        secret = uno.Any('[]com.sun.star.beans.NamedValue',
                         (NamedValue('OOXPassword', 'kavo'), NamedValue('CryptoType', 'Standard')))
        props = (prop('FilterName', 'Calc MS Excel 2007 XML'), prop('EncryptionData', secret))
    else:
        props = (prop('FilterName', 'MS Excel 97'), prop('Password', 'kavo'))
    uno.invoke(doc, 'storeToURL', (uno.systemPathToFileUrl(target), props))
    doc.close(True)
    desktop.terminate()
finally:
    office.wait(timeout=60)
