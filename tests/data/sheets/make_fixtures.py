# Writes the small workbooks and texts the reader tests read back; run with
# Debian's python3 (python3-xlwt) from this folder. The LibreOffice copies and
# the encrypted workbook are made afterwards (see README.md).
import csv
import datetime
import io
import zipfile

import xlwt


def stock_xlwt():
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('库存')
    date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
    stamp = xlwt.easyxf(num_format_str='YYYY-MM-DD HH:MM')
    rows = [
        ['名称', '长', '宽', '数量', '入库日期', '备注'],
        ['5mm白玻', 2440, 1830, 12, datetime.date(2024, 3, 15), '原片'],
        ['8mm超白', 3300, 2140.5, 3, datetime.datetime(2023, 12, 31, 18, 45), None],
        [],
        ['余料A', 612.5, 0.1 + 0.2, -1, None, '含,逗号"引号"'],
    ]
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is None:
                continue
            if isinstance(v, datetime.datetime):
                ws.write(r, c, v, stamp)
            elif isinstance(v, datetime.date):
                ws.write(r, c, v, date)
            else:
                ws.write(r, c, v)
    ws.write(5, 0, '合计')
    ws.write(5, 1, xlwt.Formula('SUM(B2:B5)'))
    ws.write(5, 3, True)
    ws.write(5, 5, 123456789012345)
    wb.add_sheet('备用').write(0, 0, '不应读到')
    wb.save('stock-xlwt.xls')


# By hand: inline strings, rich shared strings with phonetic runs, cached
# formula values, dates by built-in and custom formats, cells and rows without
# r=, an empty row in the middle, trailing rows with only a height or only
# empty cells, and a first sheet that is not sheet1.xml.
HANDMADE = {
    '[Content_Types].xml': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>''',
    '_rels/.rels': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>''',
    'xl/workbook.xml': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="false"/>
<sheets><sheet name="清单" sheetId="2" r:id="rId7"/><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>
</workbook>''',
    'xl/_rels/workbook.xml.rels': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>''',
    'xl/styles.xml': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/><numFmt numFmtId="165" formatCode="[h]:mm:ss"/><numFmt numFmtId="166" formatCode="[Red]0.00;[Blue]\\-0.00"/></numFmts>
<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="22"/></cellXfs>
</styleSheet>''',
    'xl/sharedStrings.xml': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="99" uniqueCount="5">
<si><t>名称</t></si>
<si><r><rPr><b/></rPr><t>超</t></r><r><t xml:space="preserve">白 玻</t></r><rPh sb="0" eb="1"><t>チョウ</t></rPh><phoneticPr fontId="1"/></si>
<si><t/></si>
<si><t>A&amp;B &lt;5mm&gt;</t></si>
<si><t>第一行
第二行</t></si>
</sst>''',
    'xl/worksheets/sheet1.xml': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>不应读到</t></is></c></row>
</sheetData></worksheet>''',
    'xl/worksheets/data.xml': '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<dimension ref="A1:F9"/>
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>长度</t></is></c><c r="C1" t="inlineStr"><is><r><t>宽</t></r><r><rPr><i/></rPr><t>度</t></r><rPh sb="0" eb="1"><t>ハバ</t></rPh></is></c><c r="D1" t="str"><f>B1&amp;"×"&amp;C1</f><v>长度×宽度</v></c><c r="F1" t="s"><v>1</v></c></row>
<row r="2" spans="1:6"><c><v>1200</v></c><c><v>612.5</v></c><c><v>0.30000000000000004</v></c><c t="b"><v>1</v></c><c t="b"><v>0</v></c><c t="e"><v>#DIV/0!</v></c></row>
<row r="3" ht="24" customHeight="1"/>
<row r="4"><c r="A4" s="1"><v>45366</v></c><c r="B4" s="2"><v>45291</v></c><c r="C4" s="3"><v>0.5</v></c><c r="D4" s="4"><v>-2.5</v></c><c r="E4" s="5"><v>45366.75</v></c><c r="F4"><f>SUM(A2:B2)</f><v>1812.5</v></c></row>
<row><c r="A5" t="s"><v>4</v></c><c r="B5" t="s"><v>2</v></c><c r="C5" t="s"><v>3</v></c><c r="E5"><v>1E-3</v></c><c><v>123456789012345</v></c></row>
<row r="7" ht="30" customHeight="1"><c r="A7" s="1"/><c r="B7" t="s"><v>2</v></c><c r="C7" t="inlineStr"><is><t></t></is></c></row>
<row r="9" ht="30" customHeight="1"/>
</sheetData>
</worksheet>''',
}


def handmade():
    with zipfile.ZipFile('handmade.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in HANDMADE.items():
            z.writestr(name, text.encode('utf-8'))


# csv as Python writes it: quoted only where needed, CR LF.
CSV_ROWS = [
    ['名称', '长', '宽', '数量', '单价€', '备注'],
    ['5mm白玻', '2440', '1830', '12', '35.5', '含,逗号'],
    ['8mm超白', '3300', '2140.5', '3', '', '他说"好"'],
    [],
    ['余料', '612.5', '0.3', '1', '', '第一行\n第二行'],
    ['夹胶', '', '800', '', '', ''],
]


# GBK as Windows writes it (code page 936): the euro sign is the single byte
# 0x80, which Python's gbk codec does not know.
def cp936(text):
    return b'\x80'.join(piece.encode('gbk') for piece in text.split('€'))


def texts():
    table = io.StringIO(newline='')
    csv.writer(table).writerows(CSV_ROWS)
    with open('gbk.csv', 'wb') as f:
        f.write(cp936(table.getvalue()))
    with open('utf8-bom.csv', 'wb') as f:
        f.write(table.getvalue().encode('utf-8-sig'))
    # A list export as the program has always written it: GBK, tabs, the
    # captions, an empty line, the rows, CR LF, named .xls.
    lines = ['序号\t名称\t长\t宽\t数量\t单价€', '',
             '1\t5mm白玻\t2440\t1830\t12\t35.5', '2\t余料 A\t612.5\t0.3\t1\t', '']
    with open('list-export.xls', 'wb') as f:
        f.write(cp936('\r\n'.join(lines)))


# A zip that holds no workbook.
def plain_zip():
    with zipfile.ZipFile('no-workbook.zip', 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('readme.txt', '这不是工作簿\n')


stock_xlwt()
handmade()
texts()
plain_zip()
