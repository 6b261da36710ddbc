"""Writes the sample course's workbook documents as minimal OpenDocument text files."""
import zipfile
from xml.sax.saxutils import escape

DOCS = {
    "workbook/lesson01.odt": ("Workbook 1: Tuning Up", [
        "Tune each string to the note below, from the thickest to the thinnest: E A D G B E.",
        "Exercise 1. Pluck the open A string and match it to the tone in the video.",
        "Exercise 2. Tune the D string with the fifth-fret method and write down how long it took.",
        "Notes:"]),
    "workbook/lesson02.odt": ("Workbook 2: Open Chords", [
        "Chords of this lesson: E minor, A minor, C major, G major.",
        "Exercise 1. Play each chord four times and let every string ring.",
        "Exercise 2. Change between E minor and C major on every beat for one minute.",
        "Notes:"]),
    "workbook/lesson03.odt": ("Workbook 3: Strumming", [
        "Pattern: down, down-up, up-down-up.",
        "Exercise 1. Mute the strings and strum the pattern slowly with a metronome at 60.",
        "Exercise 2. Strum the pattern over G, C and D.",
        "Notes:"]),
    "workbook/lesson05.odt": ("Workbook 5: Fingerpicking \u00c9tude", [
        "Thumb on the bass strings, index, middle and ring fingers on G, B and high E.",
        "Exercise 1. Play the pattern p-i-m-a on an open A minor chord.",
        "Exercise 2. Play the \u00e9tude at half speed, then at full speed.",
        "Notes:"]),
}

MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""

CONTENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
 <office:body><office:text>
  <text:h text:outline-level="1">{title}</text:h>
{paragraphs}
 </office:text></office:body>
</office:document-content>
"""

for path, (title, lines) in DOCS.items():
    with zipfile.ZipFile(path, "w") as odt:
        # The media type must come first and uncompressed.
        odt.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.text")
        odt.writestr("META-INF/manifest.xml", MANIFEST, zipfile.ZIP_DEFLATED)
        body = "\n".join(f"  <text:p>{escape(line)}</text:p>" for line in lines)
        odt.writestr("content.xml", CONTENT.format(title=escape(title), paragraphs=body),
                     zipfile.ZIP_DEFLATED)
