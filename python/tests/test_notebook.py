"""What a notebook shows under a study: the flood report document's header,
breach and results, in a frame of its own."""

import html

import flumex
from conftest import source_path


def test_a_study_shows_the_report_documents_summary_in_a_frame():
    study = flumex.run(flumex.read_data_set(source_path("examples/earthdam.dat")), dynamic=True)
    shown = study._repr_html_()
    assert shown.startswith("<iframe ") and shown.endswith("</iframe>")
    document = html.unescape(shown.split('srcdoc="', 1)[1].rsplit('"', 1)[0])
    assert document.startswith("<!DOCTYPE html>")
    for words in ("LONG VALLEY DAM", "515,312", 'id="results"', 'id="dynamic"'):
        assert words in document, words
    # Nothing the frame would fetch or run.
    assert "<script" not in document
    assert 'src="http' not in document and 'href="http' not in document
    assert 'id="screens"' not in document
