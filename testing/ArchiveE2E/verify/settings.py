"""The archive tool's parameters as the run set them, read as the tool reads them into the bridge."""

FAIL_ANY, FAIL_ALL, FAIL_SPECIFIC = 0, 1, 2
UPLOAD_ANY, UPLOAD_ALL, UPLOAD_SPECIFIC, UPLOAD_ALWAYS = 0, 1, 2, 3
PIC_BMP, PIC_PNG = 1, 2
SORT_NG = 1


def _cut(text, capacity):
    """Text fields hold capacity - 1 characters and a terminator."""
    return text[:capacity - 1]


class Settings:
    def __init__(self, params):
        def integer(name, default):
            return int(params.get(name, default))

        def text(name, default, capacity):
            return _cut(params.get(name, default), capacity)

        self.enable = integer("ftpEnable", 0) != 0
        self.upload_rule = integer("ftpUploadRule", UPLOAD_ALWAYS)
        self.upload_id = integer("ftpUploadMeasurementId", 0)
        self.fail_rule = integer("ftpMeasurementFailedRule", FAIL_ANY)
        self.fail_id = integer("ftpMeasurementFailedId", 0)
        if integer("toolVersion", 1) > 0:
            self.rec = integer("ftpUploadRec", 1) != 0
            self.pic = integer("ftpUploadPic", 0) != 0
            self.pic_format = integer("ftpUploadPicFormat", PIC_PNG)
        else:  # a configuration from before the three parameters: derived from the upload format
            upload_format = integer("ftpUploadFormat", 0)
            self.rec = upload_format in (0, 2)
            self.pic = upload_format in (1, 2)
            self.pic_format = PIC_BMP
        self.measurement = integer("ftpUploadMeasurement", 0) != 0
        self.measurement_format = integer("ftpUploadMeasurementFormat", 1)
        self.path_format = integer("ftpUploadFilePathFormat", 0)
        self.folder = text("ftpServerFilePath", "", 64)
        self.folder_ng = text("ftpServerFilePathNG", "/home/qolbavi/Bad", 64)
        self.prefix_measurement = integer("ftpUploadFileNamePrefixMeasurement", 0) != 0
        self.prefix_measurement_id = integer("ftpUploadFileNamePrefixMeasurementId", 0)
        self.prefix = text("ftpUploadFileNamePrefix", "", 32)
        self.suffix = text("ftpUploadFileNameSuffix", "", 32)
        self.append_decision = integer("ftpUploadFileNameAppendGoodNG", 0) != 0
        self.auto_color = integer("autoColorScale", 1) != 0
        self.color_min = float(params.get("manualColorScaleMin", 0))
        self.color_max = float(params.get("manualColorScaleMax", 0))

    def folders(self):
        """The remote folders files may land in."""
        folders = [self.folder]
        if self.path_format == SORT_NG and self.folder_ng not in folders:
            folders.append(self.folder_ng)
        return folders
